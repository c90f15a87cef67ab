// SPDX-License-Identifier: MIT
#pragma once
// The invoice window: the gross amount follows the net amount and the tax
// rate through the boxes' signals.

#include <QMainWindow>

#include <memory>

namespace Ui {
class InvoiceWindow;
}

class InvoiceWindow : public QMainWindow {
  Q_OBJECT

public:
  explicit InvoiceWindow(QWidget* parent = nullptr);
  ~InvoiceWindow() override;

  Ui::InvoiceWindow& ui() { return *m_ui; }

private:
  void recompute();

  std::unique_ptr<Ui::InvoiceWindow> m_ui;
};
