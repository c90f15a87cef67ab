// SPDX-License-Identifier: MIT
// The Qt 6 widget set: the application and its event loop, the peers'
// factory, fonts, images, screens and the clipboard, registered as the
// library's widget set when the program starts.

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <climits>

#include <quidlet/classlib/Buttons.h>
#include <quidlet/classlib/Forms.h>
#include <quidlet/classlib/Menus.h>
#include <quidlet/classlib/StdCtrls.h>
#include <quidlet/classlib/WidgetSet.h>
#include "classlib/qt/ApplicationPeer.h"
#include "classlib/qt/ControlPeer.h"
#include "classlib/qt/EditPeer.h"
#include "classlib/qt/FormPeer.h"
#include "classlib/qt/GraphicsQt.h"
#include "classlib/qt/ImageQt.h"
#include "classlib/qt/MenuPeer.h"
#include "classlib/qt/SpeedButtonPeer.h"
#include "classlib/qt/TextLayoutCache.h"
#include "classlib/qt/WinControlPeer.h"
#include "classlib/qt/StringQt.h"

namespace quidlet {

namespace {

class QtWidgetSet : public TWidgetSet {
public:
  bool Started() const override { return QApplication::instance() != nullptr; }

  void Start(int& argc, char** argv) override
  {
    m_owned = new QApplication(argc, argv);
    // A host program's own QApplication keeps its quit behaviour, palette and fonts.
    QApplication::setQuitOnLastWindowClosed(false);
    // What Qt draws on its own (menus, hints, message boxes, a line edit's
    // first layout) takes the controls' default face, so that a window of
    // default-font controls loads one face, not two.
    QApplication::setFont(toQFont(TFont()));
  }

  void Attach() override { ApplicationPeer::instance(); }

  void Finish() override
  {
    delete m_owned;
    m_owned = nullptr;
  }

  void RunLoop() override { QApplication::exec(); }

  void QuitLoop() override
  {
    if (QCoreApplication::instance()) QCoreApplication::exit(0);
  }

  void ProcessMessages() override
  {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FlushDeferred();
  }

  void FlushDeferred() override
  {
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  bool PostMessage(HWND handle, uint32_t msg, uintptr_t wParam, intptr_t lParam) override
  {
    ApplicationPeer* peer = ApplicationPeer::instance();
    if (!peer) return false;
    peer->post(handle, msg, wParam, lParam);
    return true;
  }

  void ShowErrorBox(const String& title, const String& text, TForm* over) override
  {
    if (!QApplication::instance()) return;
    ControlPeer* overPeer = ControlPeer::of(over);
    QWidget* parent = overPeer && overPeer->widget()->isVisible() ? overPeer->widget() : nullptr;
    QMessageBox::critical(parent, toQString(title), toQString(text));
  }

  TWinControl* FocusedControl() const override
  {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      if (ControlPeer* peer = ControlPeer::of(w))
        if (auto* win = dynamic_cast<TWinControl*>(peer->control())) return win;
    return nullptr;
  }

  TShiftState KeyboardShiftState() const override { return shiftFromQt(QGuiApplication::keyboardModifiers()); }

  TPeerPtr CreateWinControl(TWinControl* control, const TCreateParams& params) override
  {
    return TPeerPtr(new WinControlPeer(control, params));
  }

  TPeerPtr CreateGraphicControl(TGraphicControl* control, const TCreateParams& params) override
  {
    return TPeerPtr(new GraphicControlPeer(control, parentWidgetOf(params)));
  }

  TPeerPtr CreateEdit(TCustomEdit* control, const TCreateParams& params) override
  {
    return TPeerPtr(new EditPeer(control, params));
  }

  TPeerPtr CreateSpeedButton(TSpeedButton* control, const TCreateParams& params) override
  {
    return TPeerPtr(new SpeedButtonPeer(control, parentWidgetOf(params)));
  }

  TPeerPtr CreateForm(TForm* form, const TCreateParams& params) override { return TPeerPtr(new FormPeer(form, params)); }

  TMenuPeerPtr CreatePopupMenu(TPopupMenu* menu) override { return TMenuPeerPtr(new MenuPeer(menu)); }

  int TextWidth(const TFont& font, const String& text) override
  {
    return preparedTextFor(toQString(text), toQFont(font)).width;
  }

  int LineHeight(const TFont& font) override { return lineHeightOf(font); }

  int TextLength(const String& text) const override { return static_cast<int>(toQString(text).size()); }

  void GetSystemFont(TFont& font) override
  {
    const QFont f = QGuiApplication::font();
    font.SetName(toUtf8String(f.family()));
    if (f.pixelSize() > 0)
      font.SetHeight(-f.pixelSize());
    else
      font.SetSize(static_cast<int>(f.pointSizeF() + 0.5));
  }

  int SystemFontLineHeight() override { return QFontMetrics(QGuiApplication::font()).height(); }

  TColor SystemColorToRGB(TColor color) const override
  {
    const QColor q = toQColor(color);
    return q.red() | (q.green() << 8) | (q.blue() << 16);
  }

  std::unique_ptr<TWSImage> CreateImage(int width, int height) override { return makeWhiteImage(width, height); }

  std::unique_ptr<TWSImage> DecodeBitmap(const std::vector<uint8_t>& file, const TBitmapHeader& header) override
  {
    return decodeBitmapFile(file, header);
  }

  int PrimaryScreenWidth() const override
  {
    QScreen* screen = primaryScreen();
    return screen ? screen->geometry().width() : 0;
  }

  int PrimaryScreenHeight() const override
  {
    QScreen* screen = primaryScreen();
    return screen ? screen->geometry().height() : 0;
  }

  TRect WorkAreaAt(TPoint point) const override
  {
    if (!QGuiApplication::instance()) return {};
    // No point of a client's own is near any edge where the compositor
    // places its popups (and keeps them on screen).
    if (compositorPlacesPopups()) return {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const QPoint at(point.X, point.Y);
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) {
      // Off every screen: the nearest one, as a window placed there would be moved to.
      qint64 best = -1;
      for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const qint64 dx = std::max({qint64(g.left()) - at.x(), qint64(0), qint64(at.x()) - g.right()});
        const qint64 dy = std::max({qint64(g.top()) - at.y(), qint64(0), qint64(at.y()) - g.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        if (best < 0 || distance < best) {
          best = distance;
          screen = s;
        }
      }
    }
    if (!screen) return {};
    const QRect r = screen->availableGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }

  TPoint CursorPos() const override
  {
    if (!QGuiApplication::instance()) return {};
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
  }

  String ClipboardText() const override
  {
    if (!QGuiApplication::instance()) return {};
    return toUtf8String(QGuiApplication::clipboard()->text());
  }

  bool HasPrimarySelection() const override
  {
    return QGuiApplication::instance() && QGuiApplication::clipboard()->supportsSelection();
  }

  String PrimarySelectionText() const override
  {
    if (!QGuiApplication::instance()) return {};
    return toUtf8String(QGuiApplication::clipboard()->text(QClipboard::Selection));
  }

private:
  static QScreen* primaryScreen() { return QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr; }

  QApplication* m_owned = nullptr;
};

// Registered while the program starts, before main(). Never destroyed: the
// library may still ask it for things while statics go at exit.
[[maybe_unused]] const bool registered = [] {
  RegisterWidgetSet(new QtWidgetSet);
  return true;
}();

} // namespace

} // namespace quidlet

// The linker keeps this file, and so the registration above, in every
// program that links the widget set (quidlet::qt asks for this symbol with
// --undefined): nothing else in the library refers to the widget set, and
// without it a static library's registration object would be left out.
extern "C" {
extern const char quidlet_qt_widget_set[];
const char quidlet_qt_widget_set[] = "Qt 6 Widgets";
}
