// SPDX-License-Identifier: MIT
#include "InvoiceWindow.h"

#include <QStatusBar>

#include <cmath>

#include "ui_InvoiceWindow.h"

InvoiceWindow::InvoiceWindow(QWidget* parent) : QMainWindow(parent), m_ui(std::make_unique<Ui::InvoiceWindow>())
{
  m_ui->setupUi(this);
  connect(m_ui->net, &QuidletEdit::valueChanged, this, &InvoiceWindow::recompute);
  connect(m_ui->rate, &QuidletEdit::valueChanged, this, &InvoiceWindow::recompute);
  // The rate's extra keys put in the usual rates.
  m_ui->rate->setExtraKeyHandler([](int key, double& value) {
    if (key == 1) value = 7;
    if (key == 2) value = 19;
  });
  connect(m_ui->clear, &QPushButton::clicked, this, [this] {
    m_ui->customer->clear();
    m_ui->net->setText(QStringLiteral("0"));
    m_ui->customer->setFocus();
  });
  // The boxes still show their errors in a message box; the status bar keeps the last one.
  for (QuidletEdit* box : {m_ui->net, m_ui->rate, m_ui->gross})
    connect(box, &QuidletEdit::errorOccurred, this,
            [this](QuidletEdit::Error, const QString& message) { statusBar()->showMessage(message, 5000); });
  recompute();
}

InvoiceWindow::~InvoiceWindow() = default;

void InvoiceWindow::recompute()
{
  const double net = m_ui->net->value();
  const double rate = m_ui->rate->value();
  if (std::isnan(net) || std::isnan(rate)) {
    m_ui->gross->setText(QString());
    return;
  }
  // Whole cents.
  m_ui->gross->setValue(std::round(net * (100 + rate)) / 100);
}
