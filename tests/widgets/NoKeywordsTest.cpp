// SPDX-License-Identifier: MIT
// Built with QT_NO_KEYWORDS: the public header must not need signals/slots/emit.
#ifndef QT_NO_KEYWORDS
#error "this file is compiled with QT_NO_KEYWORDS"
#endif

#include <quidlet/QuidletEdit.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(NoKeywords, TheHeaderBuildsAndItsSignalsConnect)
{
  QuidletEdit edit;
  QSignalSpy changed(&edit, &QuidletEdit::textChanged);
  edit.setText(QStringLiteral("3"));
  EXPECT_EQ(changed.count(), 1);
}
