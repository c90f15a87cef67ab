// SPDX-License-Identifier: MIT
#include "classlib/qt/TextLayoutCache.h"

#include "classlib/qt/GraphicsQt.h"

#include <QFontMetrics>
#include <QHash>

#include <utility>

namespace quidlet {

namespace {

using TKey = std::pair<QString, QFont>;

QHash<TKey, PreparedText>& Cache()
{
  static QHash<TKey, PreparedText> Texts;
  return Texts;
}

void DropAll() { Cache().clear(); }

} // namespace

const PreparedText& PreparedTextFor(const QString& Text, const QFont& Font)
{
  constexpr qsizetype MaxTexts = 512;
  DropWithApplication<DropAll>(true); // layouts hold font engines
  QHash<TKey, PreparedText>& Texts = Cache();
  TKey Key(Text, Font);
  if (const auto Found = Texts.constFind(Key); Found != Texts.constEnd()) return *Found;
  if (Texts.size() >= MaxTexts) Texts.clear();
  PreparedText Prepared;
  Prepared.Text.setTextFormat(Qt::PlainText);
  Prepared.Text.setText(Text);
  Prepared.Text.prepare(QTransform(), Font);
  const QFontMetrics Metrics(Font);
  Prepared.Width = Text.isEmpty() ? 0 : Metrics.horizontalAdvance(Text);
  Prepared.Height = Metrics.height();
  return *Texts.insert(std::move(Key), std::move(Prepared));
}

} // namespace quidlet
