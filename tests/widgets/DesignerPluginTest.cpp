// SPDX-License-Identifier: MIT
// The Designer plugin as Designer loads it: from its file, through Qt's
// plugin loader, offering QuidletEdit with its properties.

#include <QMetaProperty>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <memory>

TEST(DesignerPlugin, OffersTheWidgetWithItsProperties)
{
  QPluginLoader loader(QStringLiteral(QUIDLET_DESIGNER_PLUGIN_FILE));
  ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
  auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), QStringLiteral("QuidletEdit"));
  EXPECT_EQ(plugin->includeFile(), QStringLiteral("quidlet/QuidletEdit.h"));
  EXPECT_FALSE(plugin->isContainer());
  EXPECT_TRUE(plugin->domXml().contains(QStringLiteral("class=\"QuidletEdit\"")));

  QWidget parent;
  std::unique_ptr<QWidget> w(plugin->createWidget(&parent));
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->metaObject()->className(), "QuidletEdit");
  // Designer's property editor lists what the meta-object declares.
  for (const char* name : {"text", "value", "exactValue", "editorEnabled", "readOnly", "keypadButtonWidth",
                           "keypadButtonHeight", "keypadFlat", "keypadColor", "keypadButtonColor", "keypadFont",
                           "extraKeys", "hostLook"}) {
    const int index = w->metaObject()->indexOfProperty(name);
    ASSERT_GE(index, 0) << name;
    EXPECT_TRUE(w->metaObject()->property(index).isWritable()) << name;
    EXPECT_TRUE(w->metaObject()->property(index).isDesignable()) << name;
  }
  // Earlier .ui files set the extra keys one by one; Designer no longer offers them.
  for (const char* name : {"extraKey1", "extraKey2", "extraKey3", "extraKey4"}) {
    const int index = w->metaObject()->indexOfProperty(name);
    ASSERT_GE(index, 0) << name;
    EXPECT_TRUE(w->metaObject()->property(index).isWritable()) << name;
    EXPECT_FALSE(w->metaObject()->property(index).isDesignable()) << name;
  }
  // Designer's signal/slot editor lists the slots and signals.
  for (const char* slot : {"clear()", "selectAll()", "openCalculator()", "closeCalculator()", "setValue(double)"})
    EXPECT_GE(w->metaObject()->indexOfSlot(slot), 0) << slot;
  for (const char* signal : {"editingFinished()", "returnPressed()", "errorOccurred(QuidletEdit::Error,QString)"})
    EXPECT_GE(w->metaObject()->indexOfSignal(signal), 0) << signal;
  EXPECT_TRUE(w->setProperty("text", QStringLiteral("12")));
  EXPECT_EQ(w->property("value").toDouble(), 12.0);
}
