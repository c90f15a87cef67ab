// SPDX-License-Identifier: MIT
// The keypad on a real Wayland compositor (run by RunOnWeston.sh): headless
// weston with the kiosk shell, so the window fills the output from its top
// left corner and window coordinates are output coordinates. Input comes
// from the compositor's seat (WestonInput.c), as a user's would; what the
// compositor did is read from its screenshots and from the protocol log.

#include <quidlet/Quidlet.h>
#include <quidlet/TabForm.h>

#include <quidlet/classlib/Forms.h>
#include "classlib/qt/ControlPeer.h"
#include "support/QtTestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

using quidlet_test::WaitFor;

// The program ends before Qt lets go of what it keeps (see EndBeforeQtTearDown):
// font configuration Qt holds until then is no leak of ours. Visible: the
// sanitizer runtime looks it up by name, and ours is built hidden.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

constexpr TColor FormColor = 0x00FF00;   // clLime
constexpr TColor KeypadColor = 0xFF00FF; // clFuchsia
constexpr int BtnLeft = 272;             // evdev codes
constexpr int Key4 = 5;
constexpr int Key2 = 3;
constexpr int KeyEsc = 1;
constexpr int KeyF4 = 62;
constexpr int Generous = 10000;

// Writes a line for the compositor's test seat.
void Input(const QString& Line)
{
  const char* Path = std::getenv("QUIDLET_INPUT_FIFO");
  ASSERT_NE(Path, nullptr) << "QUIDLET_INPUT_FIFO is not set: run this test through RunOnWeston.sh";
  std::FILE* Fifo = std::fopen(Path, "w");
  ASSERT_NE(Fifo, nullptr) << "cannot open the compositor's input FIFO " << Path;
  std::fputs((Line + "\n").toUtf8().constData(), Fifo);
  std::fclose(Fifo);
  // Let the compositor pass it on before the next line.
  WaitFor([] { return false; }, 50);
}

void Click(QPoint At)
{
  Input(QString("move %1 %2").arg(At.x()).arg(At.y()));
  Input(QString("down %1").arg(BtnLeft));
  Input(QString("up %1").arg(BtnLeft));
}

QWidget* WidgetOf(TControl* Control) { return quidlet_test::PeerWidget(Control); }

// The control's rectangle in its window, which the kiosk shell puts at the output's origin.
QRect RectOnOutput(TControl* Control)
{
  QWidget* W = WidgetOf(Control);
  return {W->mapTo(W->window(), QPoint(0, 0)), W->size()};
}

// A screenshot of the whole output, taken by the compositor.
std::optional<QImage> Screenshot()
{
  QTemporaryDir Dir;
  QProcess Shooter;
  Shooter.setWorkingDirectory(Dir.path());
  Shooter.start("weston-screenshooter", {});
  if (!Shooter.waitForFinished(Generous) || Shooter.exitCode() != 0) {
    ADD_FAILURE() << "weston-screenshooter failed: " << Shooter.readAllStandardError().toStdString();
    return std::nullopt;
  }
  const QStringList Files = QDir(Dir.path()).entryList({"*.png"});
  if (Files.isEmpty()) {
    ADD_FAILURE() << "weston-screenshooter wrote no picture";
    return std::nullopt;
  }
  return QImage(Dir.filePath(Files.first())).convertToFormat(QImage::Format_RGB32);
}

// Where pixels of the colour are in the picture; empty when there are none.
QRect Extent(const QImage& Image, TColor Color)
{
  const QRgb Want = qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
  QRect R;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Image.pixel(X, Y) == Want) R |= QRect(X, Y, 1, 1);
  return R;
}

class KeypadOnCompositor : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    Form = new TForm(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetColor(FormColor);
    Form->SetBounds(0, 0, 400, 300);
    Box = new TQuidlet(Form);
    Box->SetParent(Form);
    Box->SetBounds(40, 60, 121, 21);
    Box->CalculatorLook()->SetColor(KeypadColor);
    Form->Show();
  }

  static void TearDownTestSuite()
  {
    delete Form;
    Form = nullptr;
    Box = nullptr;
  }

  void SetUp() override
  {
    // Qt calls the window exposed once the compositor has configured it; it
    // takes input only once mapped, which the shell's activation shows.
    ASSERT_TRUE(WaitFor([] { return WidgetOf(Form)->isActiveWindow(); }, Generous))
        << "the compositor never showed and activated the test window";
    ASSERT_EQ(Box->Popup(), nullptr) << "a keypad was left open";
  }

  void TearDown() override
  {
    if (Box->Popup()) Input(QString("key %1").arg(KeyEsc));
    WaitFor([] { return Box->Popup() == nullptr; }, Generous);
  }

  static QPoint DropButtonCentre() { return RectOnOutput(Box->DropButton()).center(); }

  // Opens the keypad as a user would: a click on the drop button.
  static void OpenKeypad()
  {
    Click(DropButtonCentre());
    ASSERT_TRUE(WaitFor([] { return Box->Popup() && WidgetOf(Box->Popup())->isVisible(); }, Generous))
        << "no keypad after a click on the drop button at (" << DropButtonCentre().x() << ", "
        << DropButtonCentre().y() << ")";
  }

  static inline TForm* Form = nullptr;
  static inline TQuidlet* Box = nullptr;
};

TEST_F(KeypadOnCompositor, OpensAsPopupSurfaceAgainstTheBoxsBottomEdge)
{
  OpenKeypad();
  // Where the keypad asks to be in its box's window: under the box, from
  // the left of its client area.
  const TPoint BoxClient = Box->ClientToScreen(Point(0, 0));
  const TPoint FormClient = Form->ClientToScreen(Point(0, 0));
  const QPoint Place(BoxClient.X - FormClient.X, BoxClient.Y - FormClient.Y + Box->Height());

  // What the compositor shows: the keypad's colour starts just inside its
  // one-pixel frame, right under the box.
  std::optional<QImage> Shot;
  QRect Keypad;
  const bool Shown = WaitFor(
      [&] {
        Shot = Screenshot();
        Keypad = Shot ? Extent(*Shot, KeypadColor) : QRect();
        return !Keypad.isEmpty();
      },
      Generous);
  ASSERT_TRUE(Shown) << "no keypad pixels on the compositor's output";
  ASSERT_EQ(Extent(*Shot, FormColor).topLeft(), QPoint(0, 0))
      << "the test window does not start at the output's corner: window and output coordinates differ";
  EXPECT_TRUE(Keypad.left() >= Place.x() && Keypad.left() <= Place.x() + 2 && Keypad.top() >= Place.y() &&
              Keypad.top() <= Place.y() + 2)
      << "keypad's pixels start at (" << Keypad.left() << ", " << Keypad.top() << "), not at the box's bottom-left ("
      << Place.x() << ", " << Place.y() << ")";
  EXPECT_GE(Keypad.top(), RectOnOutput(Box).bottom() + 1) << "keypad over the box";

  // What the client asked for: a popup of the box's window, anchored at that
  // place (a one-pixel anchor before Qt 6.6, from then on a rectangle of the
  // box's size whose bottom-left corner it is).
  QFile Log(qEnvironmentVariable("QUIDLET_PROTOCOL_LOG"));
  ASSERT_TRUE(Log.open(QIODevice::ReadOnly)) << "no protocol log: run this test through RunOnWeston.sh";
  const QString Text = QString::fromUtf8(Log.readAll());
  const QRegularExpression PopupRe(
      R"(xdg_surface@(\d+)\.get_popup\(new id xdg_popup@\d+, xdg_surface@(\d+), xdg_positioner@(\d+)\))");
  const QRegularExpressionMatch Popup = PopupRe.match(Text);
  ASSERT_TRUE(Popup.hasMatch()) << "the keypad is no popup surface: no xdg_surface.get_popup in the protocol log";
  const QString Before = Text.left(Popup.capturedStart());
  EXPECT_TRUE(Before.contains(QString("xdg_surface@%1.get_toplevel").arg(Popup.captured(2))))
      << "the keypad's parent surface is not the box's window";
  const QString Positioner = "xdg_positioner@" + Popup.captured(3);
  const QRegularExpression AnchorRe(QRegularExpression::escape(Positioner) +
                                    R"(\.set_anchor_rect\((-?\d+), (-?\d+), (\d+), (\d+)\))");
  QRegularExpressionMatch Anchor;
  for (const QRegularExpressionMatch& M : AnchorRe.globalMatch(Before)) Anchor = M;
  ASSERT_TRUE(Anchor.hasMatch()) << "no anchor rectangle for " << Positioner.toStdString();
  const QRect AnchorRect(Anchor.captured(1).toInt(), Anchor.captured(2).toInt(), Anchor.captured(3).toInt(),
                         Anchor.captured(4).toInt());
  const QRect OnePixel(Place, QSize(1, 1));
  const QRect BoxSized(Place - QPoint(0, Box->Height()), QSize(Box->Width(), Box->Height()));
  EXPECT_TRUE(AnchorRect == OnePixel || AnchorRect == BoxSized)
      << "anchor rectangle " << AnchorRect.x() << "," << AnchorRect.y() << " " << AnchorRect.width() << "x"
      << AnchorRect.height() << " is neither the pixel at (" << Place.x() << ", " << Place.y()
      << ") nor the box's size above it";
}

TEST_F(KeypadOnCompositor, TakesTheKeysTypedWhileOpen)
{
  OpenKeypad();
  Input(QString("key %1").arg(Key4));
  Input(QString("key %1").arg(Key2));
  EXPECT_TRUE(WaitFor([] { return Box->Text() == "42"; }, Generous))
      << "the box shows \"" << Box->Text() << "\" after 4 and 2 were typed into the keypad";
  Input(QString("key %1").arg(KeyEsc));
  EXPECT_TRUE(WaitFor([] { return Box->Popup() == nullptr; }, Generous)) << "Esc left the keypad open";
}

TEST_F(KeypadOnCompositor, F4OpensItFromTheKeyboard)
{
  // Pressed and released apart, as fingers do: the popup's grab takes the
  // serial of the latest input, which must be the press.
  Input(QString("keydown %1").arg(KeyF4));
  Input(QString("keyup %1").arg(KeyF4));
  EXPECT_TRUE(WaitFor([] { return Box->Popup() && WidgetOf(Box->Popup())->isVisible(); }, Generous))
      << "F4 in the box opened no keypad";
  // A refused grab ends the popup as soon as the compositor answers.
  WaitFor([] { return Box->Popup() == nullptr; }, 500);
  EXPECT_NE(Box->Popup(), nullptr) << "the compositor closed the keypad F4 opened (its grab refused)";
}

TEST_F(KeypadOnCompositor, ClickOutsideClosesIt)
{
  OpenKeypad();
  const QRect Outside = RectOnOutput(Form).adjusted(0, 0, -1, -1);
  Click(Outside.bottomRight() - QPoint(10, 10));
  EXPECT_TRUE(WaitFor([] { return Box->Popup() == nullptr; }, Generous))
      << "a click on the window outside the keypad left it open";
}

TEST_F(KeypadOnCompositor, ClickOnTheDropButtonClosesItWithoutReopening)
{
  // Soon after the opening click the closing one is the second of a double
  // click, which Qt delivers differently from a lone press.
  const int DoubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  for (const int Pause : {0, DoubleClick + 300}) {
    SCOPED_TRACE(testing::Message() << "closing click " << Pause << " ms after the opening one");
    OpenKeypad();
    WaitFor([] { return false; }, Pause);
    Click(DropButtonCentre());
    EXPECT_TRUE(WaitFor([] { return Box->Popup() == nullptr; }, Generous))
        << "a click on the drop button left the keypad open";
    // Nothing may reopen it once the click has been handled.
    WaitFor([] { return Box->Popup() != nullptr; }, 1000);
    ASSERT_EQ(Box->Popup(), nullptr) << "the closing click on the drop button opened the keypad again";
  }
  // And the next click opens it.
  OpenKeypad();
}

// Qt 6.4's Wayland plugin can deadlock while the application object is
// destroyed (its event thread waits for a read the main thread prepared and
// never finishes), hanging a finished run now and then. This program ends
// with its verdict instead, before main lets go of the application.
class EndBeforeQtTearDown : public testing::Environment {
public:
  void TearDown() override
  {
    quidlet_test::ProcessEvents();
    const bool Passed = testing::UnitTest::GetInstance()->Passed();
    std::printf("[ %s ] wayland keypad tests\n", Passed ? "PASSED" : "FAILED");
    std::fflush(nullptr);
    std::exit(Passed ? 0 : 1);
  }
};

const testing::Environment* const EndEarly = testing::AddGlobalTestEnvironment(new EndBeforeQtTearDown);

} // namespace
