// SPDX-License-Identifier: MIT
#pragma once
// Private: the one bounded cache of the widget set, for Qt objects that cost
// more to make than to look up (fonts, palettes, laid-out texts, pictures).

#include <QGuiApplication>
#include <QHash>

#include <deque>
#include <utility>

namespace quidlet {

// At most capacity values by key (qHash and == of Key). A full cache forgets
// its oldest value to take a new one; a hit is one hash lookup at most and
// changes no order, so the hot paths that ask again and again pay no bookkeeping.
template <typename Key, typename Value>
class BoundedCache {
public:
  explicit BoundedCache(qsizetype capacity) : m_capacity(capacity) {}
  BoundedCache(const BoundedCache&) = delete;
  BoundedCache& operator=(const BoundedCache&) = delete;

  // The value kept for key, or nullptr; valid until the next insert or clear.
  Value* find(const Key& key)
  {
    // Callers ask for the same key many times running (one font for every
    // caption of a window): the last hit is compared before anything is hashed.
    if (m_lastKey && *m_lastKey == key) return m_lastValue;
    // constFind: the non-const one checks for sharing, which this hash never is.
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) return nullptr;
    m_lastKey = &it.key();
    m_lastValue = const_cast<Value*>(&it.value());
    return m_lastValue;
  }

  // Keeps value for a key that find() did not find.
  Value& insert(Key key, Value value)
  {
    Q_ASSERT(!m_values.contains(key));
    m_lastKey = nullptr; // the hash may move its entries
    if (m_values.size() >= m_capacity) {
      m_values.remove(m_order.front());
      m_order.pop_front();
    }
    m_order.push_back(key);
    return m_values.insert(std::move(key), std::move(value)).value();
  }

  void clear()
  {
    m_lastKey = nullptr;
    m_values.clear();
    m_order.clear();
  }

  qsizetype size() const { return m_values.size(); }

private:
  QHash<Key, Value> m_values;
  std::deque<Key> m_order; // oldest first
  qsizetype m_capacity;
  const Key* m_lastKey = nullptr;
  Value* m_lastValue = nullptr;
};

// For the caches of Qt objects: calls drop when the application object goes
// (font engines and pixmaps must not outlive it) and, with whenFontsChange,
// whenever the font database changes. Arranged once per application for
// each drop; does nothing before there is an application.
template <void (*drop)()>
void dropWithApplication(bool whenFontsChange)
{
  static bool arranged = false;
  if (arranged || !qGuiApp) return;
  arranged = true;
  if (whenFontsChange) QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, drop);
  qAddPostRoutine([] {
    drop();
    arranged = false;
  });
}

} // namespace quidlet
