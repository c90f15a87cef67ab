// SPDX-License-Identifier: MIT
#include "QuidletEditPlugin.h"

#include <QIcon>

#include <quidlet/QuidletEdit.h>

QuidletEditPlugin::QuidletEditPlugin(QObject* parent) : QObject(parent) {}

// Designer matches widgets to plugins by this string, so it must equal the C++ class name and the
// class attribute in domXml().
QString QuidletEditPlugin::name() const { return QStringLiteral("QuidletEdit"); }
QString QuidletEditPlugin::group() const { return QStringLiteral("Input Widgets"); }
QString QuidletEditPlugin::toolTip() const { return tr("Calculator money edit box"); }
QString QuidletEditPlugin::whatsThis() const
{
  return tr("A one-line edit for amounts with a pocket calculator keypad under it.");
}
// uic writes #include "quidlet/QuidletEdit.h": found through the include
// folder that the widgets target (or pkg-config) names.
QString QuidletEditPlugin::includeFile() const { return QStringLiteral("quidlet/QuidletEdit.h"); }
QIcon QuidletEditPlugin::icon() const { return {}; }
// False keeps Designer from letting users drop other widgets inside the box.
bool QuidletEditPlugin::isContainer() const { return false; }
// Ownership goes to the parent through Qt's object tree; the plugin keeps no pointer.
QWidget* QuidletEditPlugin::createWidget(QWidget* parent) { return new QuidletEdit(parent); }
bool QuidletEditPlugin::isInitialized() const { return m_initialized; }
// Needs nothing from the form editor, so the argument is ignored and a repeated call changes
// nothing.
void QuidletEditPlugin::initialize(QDesignerFormEditorInterface*) { m_initialized = true; }

QString QuidletEditPlugin::domXml() const
{
  // A newly dropped box starts with the text 0, applied through the text property; renaming that
  // property means changing this XML too.
  return QStringLiteral(R"(<ui language="c++">
 <widget class="QuidletEdit" name="quidletEdit">
  <property name="text"><string>0</string></property>
 </widget>
</ui>
)");
}
