// SPDX-License-Identifier: MIT
// The demo window and the calculator popup against the same work done with
// plain Qt widgets, side by side in one run on the offscreen platform:
// start-up to the first paint, the popup's open-paint-close-destroy cycle,
// a typed digit and a typed operator, and peak memory after start-up (each
// window measured in a fresh process of this program: --mode=peak-demo and
// --mode=peak-qt print the VmHWM in KiB).

#include "Form1.h"
#include <quidlet/TabForm.h>

#include "classlib/qt/ControlPeer.h"
#include <quidlet/rtl/NumberText.h>
#include <quidlet/winapi/WinApi.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QToolButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Counts paint events of one widget.
class PaintSpy : public QObject {
public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* E) override
  {
    if (E->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// Counts paint events of a widget after it last took the focus: a popup
// cycle ends when its host shows itself focused again.
class FocusPaintSpy : public QObject {
public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* E) override
  {
    if (E->type() == QEvent::FocusIn) {
      Focused = true;
      Paints = 0;
    } else if (E->type() == QEvent::FocusOut) {
      Focused = false;
    } else if (E->type() == QEvent::Paint && Focused) {
      ++Paints;
    }
    return false;
  }

private:
  bool Focused = false;
};

void Pump()
{
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until the widget has been painted (bounded, so a
// window that never paints shows up as a failed benchmark, not a hang).
template <class Spy>
bool PumpUntilPainted(Spy& S)
{
  for (int I = 0; I < 100000 && S.Paints == 0; ++I) Pump();
  return S.Paints > 0;
}

QWidget* WidgetOf(TControl* Control)
{
  if (auto* Win = dynamic_cast<TWinControl*>(Control)) Win->HandleNeeded();
  ControlPeer* Peer = ControlPeer::of(Control);
  return Peer ? Peer->widget() : nullptr;
}

// A key press and release as the window system delivers them.
void SendKey(QWidget* W, Qt::Key Key, const QString& Text)
{
  QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
  QCoreApplication::sendEvent(W, &Press);
  QKeyEvent Release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
  QCoreApplication::sendEvent(W, &Release);
}

long VmHWMKiB()
{
  std::ifstream In("/proc/self/status");
  for (std::string Line; std::getline(In, Line);)
    if (Line.rfind("VmHWM:", 0) == 0) return std::strtol(Line.c_str() + 6, nullptr, 10);
  return -1;
}

long VmRSSKiB()
{
  std::ifstream In("/proc/self/status");
  for (std::string Line; std::getline(In, Line);)
    if (Line.rfind("VmRSS:", 0) == 0) return std::strtol(Line.c_str() + 6, nullptr, 10);
  return -1;
}

// Wall-clock time of the phases of one timed cycle (creating the window,
// showing it, painting it; for the popup: opening, painting, closing until
// the host shows itself focused again), reported as per-cycle counters so
// that a run shows where the two sides differ, not only by how much.
class Phases {
public:
  void Mark(int Phase)
  {
    const auto Now = std::chrono::steady_clock::now();
    if (Phase > 0) Sum[Phase - 1] += std::chrono::duration<double, std::micro>(Now - Last).count();
    Last = Now;
  }
  void Report(benchmark::State& State, std::initializer_list<const char*> Names) const
  {
    int I = 0;
    for (const char* Name : Names)
      State.counters[Name] = benchmark::Counter(Sum[I++], benchmark::Counter::kAvgIterations);
  }

private:
  std::chrono::steady_clock::time_point Last;
  double Sum[3] = {};
};

// ---- the plain Qt counterparts ----------------------------------------------

// The demo window as plain widgets: the same title, font, captions and
// places; 5 labels, 5 right-aligned line edits with a drop button inside each.
std::unique_ptr<QWidget> PlainWindow()
{
  static const char* const Captions[] = {"Standard style calculator", "Flat style calculator",
                                         "Bitmap style calculator", "Bitmap style calculator",
                                         "Custom functions"};
  static const int Tops[] = {24, 80, 136, 192, 240};
  auto W = std::make_unique<QWidget>(nullptr, Qt::Dialog);
  W->setWindowTitle("Quidlet ");
  QFont Font("MS Sans Serif");
  Font.setPixelSize(11);
  W->setFont(Font);
  W->resize(292, 287);
  W->move(204, 253);
  for (int I = 0; I < 5; ++I) {
    auto* Label = new QLabel(Captions[I], W.get());
    Label->setGeometry(16, Tops[I], 120, 13);
    auto* Edit = new QLineEdit("0", W.get());
    Edit->setAlignment(Qt::AlignRight);
    Edit->setGeometry(152, Tops[I], 121, 21);
    auto* Drop = new QToolButton(Edit);
    Drop->setGeometry(121 - 19, 2, 17, 17);
    Drop->setFocusPolicy(Qt::NoFocus);
  }
  return W;
}

// A keypad key: a no-focus button painting a picture and a caption.
class PictureButton : public QToolButton {
public:
  PictureButton(const QImage& Picture, const QString& Caption, QWidget* Parent)
      : QToolButton(Parent), FPicture(Picture)
  {
    setText(Caption);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter P(this);
    P.drawImage(0, 0, FPicture);
    P.setPen(Qt::white);
    P.drawText(rect(), Qt::AlignCenter, text());
  }

private:
  const QImage& FPicture;
};

const QImage& KeyPicture()
{
  static const QImage Picture = [] {
    QImage I(48, 43, QImage::Format_RGB32);
    I.fill(QColor(0, 0, 128));
    QPainter P(&I);
    P.fillRect(2, 2, 44, 39, QColor(64, 64, 192));
    return I;
  }();
  return Picture;
}

QWidget* PlainPopup(QWidget* Host)
{
  auto* Popup = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
  Popup->setAttribute(Qt::WA_DeleteOnClose);
  Popup->setGeometry(Host->mapToGlobal(QPoint(0, Host->height())).x(),
                     Host->mapToGlobal(QPoint(0, Host->height())).y(), 6 * 50 + 2, 4 * 45 + 2);
  QFont Font("Tahoma");
  Font.setPixelSize(16);
  Font.setBold(true);
  Popup->setFont(Font);
  for (int I = 0; I < 23; ++I) {
    auto* Key = new PictureButton(KeyPicture(), QString::number(I) + " ", Popup);
    Key->setGeometry(2 + (I % 6) * 50, 2 + (I / 6) * 45, 48, 43);
  }
  return Popup;
}

// ---- fixtures: one shown demo window, one shown plain window ----------------

struct DemoWindow {
  DemoWindow()
  {
    Application->CreateForm(Form1);
    Form1->Show();
    for (int I = 0; I < 50 && !Form1->Active(); ++I) Pump();
  }
  ~DemoWindow()
  {
    delete Form1;
    Form1 = nullptr;
    Pump();
  }
  // The box, focused as a user leaves it after clicking into it.
  static TQuidlet* Focused(TQuidlet* Box)
  {
    Box->SetFocus();
    Pump();
    return Box;
  }
};

struct PlainShown {
  std::unique_ptr<QWidget> Window = PlainWindow();
  QLineEdit* Edit;
  PlainShown()
  {
    Window->show();
    Window->activateWindow();
    Edit = Window->findChildren<QLineEdit*>().last();
    Edit->setFocus();
    for (int I = 0; I < 50 && !Window->isActiveWindow(); ++I) Pump();
  }
};

// ---- start-up ---------------------------------------------------------------

// The timed part of each start-up, out of line so that an instruction
// profiler can count it alone (valgrind --tool=callgrind
// --toggle-collect='*StartDemoWindow*').
[[gnu::noinline]] bool StartDemoWindow(PaintSpy& Spy, Phases& Time)
{
  Time.Mark(0);
  Application->CreateForm(Form1);
  WidgetOf(Form1)->installEventFilter(&Spy);
  Time.Mark(1);
  Form1->Show();
  Time.Mark(2);
  const bool Painted = PumpUntilPainted(Spy);
  Time.Mark(3);
  return Painted;
}

[[gnu::noinline]] bool StartPlainWindow(std::unique_ptr<QWidget>& W, PaintSpy& Spy, Phases& Time)
{
  Time.Mark(0);
  W = PlainWindow();
  W->installEventFilter(&Spy);
  Time.Mark(1);
  W->show();
  Time.Mark(2);
  const bool Painted = PumpUntilPainted(Spy);
  Time.Mark(3);
  return Painted;
}

// What follows each start-up, not timed: the window goes, and what its going
// posted is handled.
void CloseDemoWindow(PaintSpy& Spy)
{
  WidgetOf(Form1)->removeEventFilter(&Spy);
  delete Form1;
  Form1 = nullptr;
  Pump();
}

void ClosePlainWindow(std::unique_ptr<QWidget>& W)
{
  W.reset();
  Pump();
}

constexpr std::initializer_list<const char*> StartUpPhases = {"create_us", "show_us", "paint_us"};

void BM_StartUp_Demo(benchmark::State& State)
{
  Phases Time;
  for (auto _ : State) {
    PaintSpy Spy;
    if (!StartDemoWindow(Spy, Time)) State.SkipWithError("the window was never painted");
    State.PauseTiming();
    CloseDemoWindow(Spy);
    State.ResumeTiming();
  }
  Time.Report(State, StartUpPhases);
}
BENCHMARK(BM_StartUp_Demo)->Unit(benchmark::kMicrosecond);

void BM_StartUp_PlainQt(benchmark::State& State)
{
  Phases Time;
  for (auto _ : State) {
    std::unique_ptr<QWidget> W;
    PaintSpy Spy;
    if (!StartPlainWindow(W, Spy, Time)) State.SkipWithError("the window was never painted");
    State.PauseTiming();
    ClosePlainWindow(W);
    State.ResumeTiming();
  }
  Time.Report(State, StartUpPhases);
}
BENCHMARK(BM_StartUp_PlainQt)->Unit(benchmark::kMicrosecond);

// ---- a window of N boxes: created, shown to first paint, destroyed -----------

// N boxes of the demo's size in rows of 20 on a window just big enough.
constexpr int ScaleColumns = 20;
QRect ScaleCell(int I) { return {8 + (I % ScaleColumns) * 128, 8 + (I / ScaleColumns) * 26, 121, 21}; }
int ScaleWidth(int N) { return 16 + std::min(N, ScaleColumns) * 128; }
int ScaleHeight(int N) { return 16 + (N + ScaleColumns - 1) / ScaleColumns * 26; }

// The whole timed cycle of each side, out of line for callgrind
// (--toggle-collect='*ScaleDemoWindow*' / '*ScalePlainWindow*').
[[gnu::noinline]] bool ScaleDemoWindow(int N, Phases& Time)
{
  Time.Mark(0);
  auto* Form = new TForm(nullptr);
  Form->SetBounds(0, 0, ScaleWidth(N), ScaleHeight(N));
  Form->SetCaption("Boxes");
  for (int I = 0; I < N; ++I) {
    auto* Box = new TQuidlet(Form);
    Box->SetParent(Form);
    const QRect R = ScaleCell(I);
    Box->SetBounds(R.x(), R.y(), R.width(), R.height());
  }
  PaintSpy Spy;
  WidgetOf(Form)->installEventFilter(&Spy);
  Time.Mark(1);
  Form->Show();
  const bool Painted = PumpUntilPainted(Spy);
  Time.Mark(2);
  delete Form;
  Pump();
  Time.Mark(3);
  return Painted;
}

[[gnu::noinline]] bool ScalePlainWindow(int N, Phases& Time)
{
  Time.Mark(0);
  auto W = std::make_unique<QWidget>();
  W->setWindowTitle("Boxes");
  QFont Font("MS Sans Serif");
  Font.setPixelSize(11);
  W->setFont(Font);
  W->resize(ScaleWidth(N), ScaleHeight(N));
  for (int I = 0; I < N; ++I) {
    auto* Edit = new QLineEdit("0", W.get());
    Edit->setAlignment(Qt::AlignRight);
    Edit->setGeometry(ScaleCell(I));
    auto* Drop = new QToolButton(Edit);
    Drop->setGeometry(121 - 19, 2, 17, 17);
    Drop->setFocusPolicy(Qt::NoFocus);
  }
  PaintSpy Spy;
  W->installEventFilter(&Spy);
  Time.Mark(1);
  W->show();
  const bool Painted = PumpUntilPainted(Spy);
  Time.Mark(2);
  W.reset();
  Pump();
  Time.Mark(3);
  return Painted;
}

constexpr std::initializer_list<const char*> ScalePhases = {"create_us", "show_paint_us", "destroy_us"};

void BM_Scale_Demo(benchmark::State& State)
{
  const int N = static_cast<int>(State.range(0));
  Phases Time;
  for (auto _ : State)
    if (!ScaleDemoWindow(N, Time)) State.SkipWithError("the window was never painted");
  Time.Report(State, ScalePhases);
  State.counters["us_per_box"] =
      benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Scale_Demo)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Scale_PlainQt(benchmark::State& State)
{
  const int N = static_cast<int>(State.range(0));
  Phases Time;
  for (auto _ : State)
    if (!ScalePlainWindow(N, Time)) State.SkipWithError("the window was never painted");
  Time.Report(State, ScalePhases);
  State.counters["us_per_box"] =
      benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Scale_PlainQt)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- popup cycle --------------------------------------------------------------

// Open as F4 does, paint, close with Esc (a posted close), destroyed.
bool DemoPopupCycle(TQuidlet* Box, Phases& Time)
{
  FocusPaintSpy HostSpy;
  QWidget* Host = WidgetOf(Box);
  Host->installEventFilter(&HostSpy);
  Time.Mark(0);
  Box->ShowCalculator();
  TTabForm* Popup = Box->Popup();
  if (!Popup) return false;
  PaintSpy Spy;
  QWidget* W = WidgetOf(Popup);
  W->installEventFilter(&Spy);
  Time.Mark(1);
  if (!PumpUntilPainted(Spy)) return false;
  Time.Mark(2);
  SendKey(W, Qt::Key_Escape, QString(QChar(27)));
  for (int I = 0; I < 1000 && (Box->Popup() || !Box->Focused()); ++I) Pump();
  const bool Shown = PumpUntilPainted(HostSpy);
  Time.Mark(3);
  Host->removeEventFilter(&HostSpy);
  return Box->Popup() == nullptr && Box->Focused() && Shown;
}

bool PlainPopupCycle(QLineEdit* Host, Phases& Time)
{
  FocusPaintSpy HostSpy;
  Host->installEventFilter(&HostSpy);
  Time.Mark(0);
  QPointer<QWidget> Popup = PlainPopup(Host);
  PaintSpy Spy;
  Popup->installEventFilter(&Spy);
  Popup->show();
  Popup->activateWindow();
  Time.Mark(1);
  if (!PumpUntilPainted(Spy)) return false;
  Time.Mark(2);
  Popup->removeEventFilter(&Spy);
  QMetaObject::invokeMethod(Popup, "close", Qt::QueuedConnection);
  for (int I = 0; I < 1000 && Popup; ++I) Pump();
  // Each cycle ends where it began, with the host focused again and shown
  // so, as the box is when its popup closes; left unfocused, every later
  // cycle would skip the host's focus change and repaint, and left
  // unpainted, its repaint would fold into the next cycle's.
  Host->window()->activateWindow();
  Host->setFocus();
  for (int I = 0; I < 1000 && !Host->hasFocus(); ++I) Pump();
  const bool Shown = PumpUntilPainted(HostSpy);
  Time.Mark(3);
  Host->removeEventFilter(&HostSpy);
  return Popup.isNull() && Host->hasFocus() && Shown;
}

constexpr std::initializer_list<const char*> PopupPhases = {"open_us", "paint_us", "close_us"};

void BM_PopupCycle_Demo(benchmark::State& State)
{
  DemoWindow Demo;
  TQuidlet* Box = DemoWindow::Focused(Form1->Quidlet5);
  Phases Time;
  for (auto _ : State)
    if (!DemoPopupCycle(Box, Time)) State.SkipWithError("popup cycle did not complete");
  Time.Report(State, PopupPhases);
}
BENCHMARK(BM_PopupCycle_Demo)->Unit(benchmark::kMicrosecond);

void BM_PopupCycle_PlainQt(benchmark::State& State)
{
  PlainShown Plain;
  Phases Time;
  for (auto _ : State)
    if (!PlainPopupCycle(Plain.Edit, Time)) State.SkipWithError("popup cycle did not complete");
  Time.Report(State, PopupPhases);
}
BENCHMARK(BM_PopupCycle_PlainQt)->Unit(benchmark::kMicrosecond);

// RSS after 10,000 cycles against RSS after a first 1,000 (caches warm).
template <class Cycle>
void RssGrowth(benchmark::State& State, Cycle&& One)
{
  for (auto _ : State) {
    for (int I = 0; I < 1000; ++I) One();
    const long Before = VmRSSKiB();
    for (int I = 0; I < 10000; ++I) One();
    const long After = VmRSSKiB();
    State.counters["rss_growth_KiB"] = static_cast<double>(After - Before);
    State.counters["rss_KiB"] = static_cast<double>(After);
  }
}

void BM_PopupRss10k_Demo(benchmark::State& State)
{
  DemoWindow Demo;
  TQuidlet* Box = DemoWindow::Focused(Form1->Quidlet5);
  Phases Time;
  RssGrowth(State, [&] {
    if (!DemoPopupCycle(Box, Time)) State.SkipWithError("popup cycle did not complete");
  });
}
BENCHMARK(BM_PopupRss10k_Demo)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PopupRss10k_PlainQt(benchmark::State& State)
{
  PlainShown Plain;
  Phases Time;
  RssGrowth(State, [&] {
    if (!PlainPopupCycle(Plain.Edit, Time)) State.SkipWithError("popup cycle did not complete");
  });
}
BENCHMARK(BM_PopupRss10k_PlainQt)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- both sides in one loop ----------------------------------------------------

// This kind of machine (a shared VM) changes speed by up to 1.5x for minutes
// at a time, and the medians of two benchmarks run apart may then compare a
// fast spell with a slow one. Here every iteration runs one cycle of each
// side back to back, in alternating order, each timed by the thread's CPU
// clock; a change of speed moves both halves of an iteration alike, and the
// median of the iterations' ratios (ratio) stands for the run.
double ThreadCpuUs()
{
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e6 + static_cast<double>(T.tv_nsec) / 1e3;
}

// The part of a side's turn that is timed: its cycle, not what readies the
// side for it or clears up after it.
class Stopwatch {
public:
  void Start() { Begun = ThreadCpuUs(); }
  void Stop() { Us += ThreadCpuUs() - Begun; }
  double Us = 0;

private:
  double Begun = 0;
};

class PairedTimes {
public:
  // Runs one turn of each side (a callable taking a Stopwatch and returning
  // whether its cycle completed) in the iteration's order.
  template <class OursTurn, class PlainTurn>
  bool Run(OursTurn&& Ours, PlainTurn&& Plain)
  {
    Stopwatch OursTime, PlainTime;
    bool Done;
    if (Ratios.size() % 2 == 0) {
      Done = Ours(OursTime);
      Done = Plain(PlainTime) && Done;
    } else {
      Done = Plain(PlainTime);
      Done = Ours(OursTime) && Done;
    }
    OursTimes.push_back(OursTime.Us);
    PlainTimes.push_back(PlainTime.Us);
    Ratios.push_back(OursTime.Us / PlainTime.Us);
    return Done;
  }
  void Report(benchmark::State& State)
  {
    if (Ratios.empty()) return;
    State.counters["ratio"] = Median(Ratios);
    State.counters["ours_us"] = Median(OursTimes);
    State.counters["plain_us"] = Median(PlainTimes);
  }

private:
  static double Median(std::vector<double> V)
  {
    std::nth_element(V.begin(), V.begin() + static_cast<long>(V.size() / 2), V.end());
    return V[V.size() / 2];
  }
  std::vector<double> OursTimes, PlainTimes, Ratios;
};

void BM_Paired_StartUp(benchmark::State& State)
{
  PairedTimes Times;
  Phases Unused;
  for (auto _ : State) {
    const bool Done = Times.Run(
        [&](Stopwatch& Time) {
          PaintSpy Spy;
          Time.Start();
          const bool Painted = StartDemoWindow(Spy, Unused);
          Time.Stop();
          CloseDemoWindow(Spy);
          return Painted;
        },
        [&](Stopwatch& Time) {
          std::unique_ptr<QWidget> W;
          PaintSpy Spy;
          Time.Start();
          const bool Painted = StartPlainWindow(W, Spy, Unused);
          Time.Stop();
          ClosePlainWindow(W);
          return Painted;
        });
    if (!Done) State.SkipWithError("a window was never painted");
  }
  Times.Report(State);
}
BENCHMARK(BM_Paired_StartUp)->Unit(benchmark::kMicrosecond);

// Each cycle makes, shows and destroys its window: all of it is timed.
template <class Cycle>
auto WhollyTimed(Cycle&& One)
{
  return [&One](Stopwatch& Time) {
    Time.Start();
    const bool Done = One();
    Time.Stop();
    return Done;
  };
}

void BM_Paired_Scale(benchmark::State& State)
{
  const int N = static_cast<int>(State.range(0));
  PairedTimes Times;
  Phases Unused;
  auto Ours = [&] { return ScaleDemoWindow(N, Unused); };
  auto Plain = [&] { return ScalePlainWindow(N, Unused); };
  for (auto _ : State)
    if (!Times.Run(WhollyTimed(Ours), WhollyTimed(Plain))) State.SkipWithError("a window was never painted");
  Times.Report(State);
}
BENCHMARK(BM_Paired_Scale)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Both windows stay up. Before its cycle (not timed) a side's window is made
// active again, its box focused and painted, the state in which every cycle
// of its own benchmark starts.
bool ReadyForPopup(QWidget* Host, const std::function<void()>& Focus)
{
  QWidget* Window = Host->window();
  if (Window->isActiveWindow() && Host->hasFocus()) return true; // its own cycle ran last
  FocusPaintSpy Spy;
  Host->installEventFilter(&Spy);
  Window->activateWindow();
  for (int I = 0; I < 1000 && !Window->isActiveWindow(); ++I) Pump();
  Focus();
  const bool Shown = PumpUntilPainted(Spy);
  Host->removeEventFilter(&Spy);
  return Shown && Window->isActiveWindow() && Host->hasFocus();
}

void BM_Paired_PopupCycle(benchmark::State& State)
{
  DemoWindow Demo;
  PlainShown Plain;
  TQuidlet* Box = Form1->Quidlet5;
  PairedTimes Times;
  Phases Unused;
  auto Ours = [&](Stopwatch& Time) {
    if (!ReadyForPopup(WidgetOf(Box), [&] { Box->SetFocus(); })) return false;
    Time.Start();
    const bool Done = DemoPopupCycle(Box, Unused);
    Time.Stop();
    return Done;
  };
  auto PlainTurn = [&](Stopwatch& Time) {
    if (!ReadyForPopup(Plain.Edit, [&] { Plain.Edit->setFocus(); })) return false;
    Time.Start();
    const bool Done = PlainPopupCycle(Plain.Edit, Unused);
    Time.Stop();
    return Done;
  };
  for (auto _ : State)
    if (!Times.Run(Ours, PlainTurn)) State.SkipWithError("a popup cycle did not complete");
  Times.Report(State);
}
BENCHMARK(BM_Paired_PopupCycle)->Unit(benchmark::kMicrosecond);

// ---- a keystroke ------------------------------------------------------------

// Prepare puts the box in its state before the key (not timed); the key is
// timed until Expected shows.
template <class Prepare>
void DemoKeystroke(benchmark::State& State, Prepare&& Before, Qt::Key Key, const char* Text, const char* Expected)
{
  DemoWindow Demo;
  TQuidlet* Box = DemoWindow::Focused(Form1->Quidlet1);
  QWidget* W = WidgetOf(Box);
  for (auto _ : State) {
    State.PauseTiming();
    Box->SetText("12");
    Box->NewEntry = false;
    Before(Box);
    State.ResumeTiming();
    SendKey(W, Key, Text);
    if (Box->Text() != Expected) State.SkipWithError("the key's effect did not show");
  }
}

// The same key into a plain line edit holding "12", the cursor at its end.
void PlainKeystroke(benchmark::State& State, Qt::Key Key, const char* Text, const char* Expected)
{
  PlainShown Plain;
  QLineEdit* Edit = Plain.Edit;
  for (auto _ : State) {
    State.PauseTiming();
    Edit->setText("12");
    Edit->setCursorPosition(2);
    State.ResumeTiming();
    SendKey(Edit, Key, Text);
    if (Edit->text() != Expected) State.SkipWithError("the key did not arrive");
  }
}

void BM_KeyDigit_Demo(benchmark::State& State)
{
  DemoKeystroke(State, [](TQuidlet* Box) { Box->SetSelStart(2); }, Qt::Key_7, "7", "127");
}
BENCHMARK(BM_KeyDigit_Demo)->Unit(benchmark::kMicrosecond);

void BM_KeyDigit_PlainQt(benchmark::State& State) { PlainKeystroke(State, Qt::Key_7, "7", "127"); }
BENCHMARK(BM_KeyDigit_PlainQt)->Unit(benchmark::kMicrosecond);

void BM_KeyOperator_Demo(benchmark::State& State)
{
  DemoKeystroke(
      State,
      [](TQuidlet* Box) {
        Box->Accumulator = 5;
        Box->PendingOperation = opAdd;
      },
      Qt::Key_Plus, "+", "17");
}
BENCHMARK(BM_KeyOperator_Demo)->Unit(benchmark::kMicrosecond);

void BM_KeyOperator_PlainQt(benchmark::State& State) { PlainKeystroke(State, Qt::Key_Plus, "+", "12+"); }
BENCHMARK(BM_KeyOperator_PlainQt)->Unit(benchmark::kMicrosecond);

// ---- peak memory after start-up, each in a fresh process ------------------------

void PeakIn(benchmark::State& State, const char* Mode)
{
  for (auto _ : State) {
    QProcess Child;
    Child.start(QCoreApplication::applicationFilePath(), {QString("--mode=") + Mode});
    if (!Child.waitForFinished(60000) || Child.exitCode() != 0) {
      State.SkipWithError("the measuring process failed");
      return;
    }
    const long KiB = QString::fromLatin1(Child.readAllStandardOutput()).trimmed().toLong();
    State.counters["VmHWM_KiB"] = static_cast<double>(KiB);
  }
}

void BM_PeakMemory_Demo(benchmark::State& State) { PeakIn(State, "peak-demo"); }
BENCHMARK(BM_PeakMemory_Demo)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_PeakMemory_PlainQt(benchmark::State& State) { PeakIn(State, "peak-qt"); }
BENCHMARK(BM_PeakMemory_PlainQt)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole demo program against the plain window as a program of its own
// (bench_plain_window, nothing but Qt linked), each started with
// QUIDLET_DEMO_CLOSE_AT_START so that it shows its window and ends: the
// peak RSS of the process, code pages included (the median of 5 runs). A
// process's peak counts the memory of the process it was started from, so
// each program is started from a fresh, small process of this program
// (--peak-of=<program>, before any Qt is set up), not from this one.
int PeakOf(const char* Path)
{
  setenv("QUIDLET_DEMO_CLOSE_AT_START", "1", 1);
  char* const Argv[] = {const_cast<char*>(Path), nullptr};
  pid_t Pid = 0;
  if (posix_spawn(&Pid, Path, nullptr, nullptr, Argv, environ) != 0) return 1;
  int Status = 0;
  rusage Usage{};
  if (wait4(Pid, &Status, 0, &Usage) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return 1;
  std::printf("%ld\n", Usage.ru_maxrss);
  return 0;
}

void PeakOfProgramRuns(benchmark::State& State, const char* Path)
{
  for (auto _ : State) {
    std::vector<long> Peaks;
    for (int I = 0; I < 5; ++I) {
      QProcess Child;
      Child.start(QCoreApplication::applicationFilePath(), {QString("--peak-of=") + Path});
      if (!Child.waitForFinished(60000) || Child.exitCode() != 0) {
        State.SkipWithError("the measured program failed");
        return;
      }
      Peaks.push_back(QString::fromLatin1(Child.readAllStandardOutput()).trimmed().toLong());
    }
    std::sort(Peaks.begin(), Peaks.end());
    State.counters["maxrss_KiB"] = static_cast<double>(Peaks[2]);
  }
}

void BM_PeakProcess_Demo(benchmark::State& State) { PeakOfProgramRuns(State, QUIDLET_DEMO_PROGRAM); }
BENCHMARK(BM_PeakProcess_Demo)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_PeakProcess_PlainQt(benchmark::State& State) { PeakOfProgramRuns(State, QUIDLET_PLAIN_PROGRAM); }
BENCHMARK(BM_PeakProcess_PlainQt)->Iterations(1)->Unit(benchmark::kMillisecond);

// Start, show and paint one window, print the peak RSS; the window is left
// to the process's end as a program would keep it.
int PeakMode(const std::string& Mode)
{
  if (Mode == "peak-demo") {
    Application->CreateForm(Form1);
    PaintSpy Spy;
    WidgetOf(Form1)->installEventFilter(&Spy);
    Form1->Show();
    if (!PumpUntilPainted(Spy)) return 1;
  } else if (Mode == "peak-qt") {
    static std::unique_ptr<QWidget> W = PlainWindow();
    PaintSpy Spy;
    W->installEventFilter(&Spy);
    W->show();
    if (!PumpUntilPainted(Spy)) return 1;
  } else {
    std::fprintf(stderr, "unknown mode %s\n", Mode.c_str());
    return 2;
  }
  std::printf("%ld\n", VmHWMKiB());
  std::fflush(stdout);
  std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string Mode;
  for (int I = 1; I < argc; ++I) {
    if (std::strncmp(argv[I], "--mode=", 7) == 0) Mode = argv[I] + 7;
    if (std::strncmp(argv[I], "--peak-of=", 10) == 0) return PeakOf(argv[I] + 10);
  }
  QApplication App(argc, argv);
  Application->Initialize();
  Application->OnShowException = [](const String& Text) { std::fprintf(stderr, "error shown: %s\n", Text.c_str()); };
  SetDecimalSeparator('.');
  if (!Mode.empty()) return PeakMode(Mode);

  // First text layout and first window cost the same for both sides: pay them here.
  {
    std::unique_ptr<QWidget> W = PlainWindow();
    W->show();
    W->grab();
    Pump();
  }
  // So is the first load of each side's own fonts, once a process: the demo's
  // form and keypad fonts are not the plain window's. Left in, it fell on our
  // first start-up or popup only, and a count per start-up or cycle moved
  // with the number of runs. (Nothing here may call a function the
  // instruction counts are taken in.)
  {
    Application->CreateForm(Form1);
    PaintSpy Spy;
    WidgetOf(Form1)->installEventFilter(&Spy);
    Form1->Show();
    PumpUntilPainted(Spy);
    TQuidlet* Box = DemoWindow::Focused(Form1->Quidlet5);
    Box->ShowCalculator();
    if (TTabForm* Popup = Box->Popup()) {
      PaintSpy PopupSpy;
      WidgetOf(Popup)->installEventFilter(&PopupSpy);
      PumpUntilPainted(PopupSpy);
      WidgetOf(Popup)->removeEventFilter(&PopupSpy);
      PostMessageA(Popup->Handle(), WM_CLOSE, 0, 0);
      for (int I = 0; I < 1000 && Box->Popup(); ++I) Pump();
    }
    CloseDemoWindow(Spy);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Application->DestroyForms();
  return 0;
}
