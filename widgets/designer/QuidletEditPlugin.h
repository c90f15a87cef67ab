// SPDX-License-Identifier: MIT
#pragma once
// Puts QuidletEdit in Qt Designer's widget box ("Input Widgets"), with its
// properties in the property editor.

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class QuidletEditPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
  explicit QuidletEditPlugin(QObject* parent = nullptr);

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override;
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override;
  void initialize(QDesignerFormEditorInterface* core) override;
  QString domXml() const override;

private:
  bool m_initialized = false;
};
