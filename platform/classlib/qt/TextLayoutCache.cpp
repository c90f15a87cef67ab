// SPDX-License-Identifier: MIT
#include "classlib/qt/TextLayoutCache.h"

#include "classlib/qt/BoundedCache.h"

#include <QFontMetrics>

#include <utility>

namespace quidlet {

namespace {

using TextKey = std::pair<QString, QFont>;

BoundedCache<TextKey, PreparedText>& preparedTexts()
{
  static BoundedCache<TextKey, PreparedText> texts(512);
  return texts;
}

void forgetPreparedTexts() { preparedTexts().clear(); }

} // namespace

const PreparedText& preparedTextFor(const QString& text, const QFont& font)
{
  dropWithApplication<forgetPreparedTexts>(true); // layouts hold font engines
  BoundedCache<TextKey, PreparedText>& texts = preparedTexts();
  TextKey key(text, font);
  // The reference points into the cache, which is cleared when the fonts change, so callers copy
  // what they keep, as prepareCaption does.
  if (const PreparedText* found = texts.find(key)) return *found;
  PreparedText prepared;
  // Under the default format, a caption such as "<b>x</b>" would be read as markup.
  prepared.text.setTextFormat(Qt::PlainText);
  prepared.text.setText(text);
  prepared.text.prepare(QTransform(), font);
  const QFontMetrics metrics(font);
  // An empty text still gets the full line height, so "nothing to draw" shows only in the width.
  prepared.width = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
  prepared.height = metrics.height();
  return texts.insert(std::move(key), std::move(prepared));
}

} // namespace quidlet
