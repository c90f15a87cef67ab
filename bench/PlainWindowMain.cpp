// SPDX-License-Identifier: MIT
// The demo's main window built from plain Qt widgets, as a program of its
// own that links nothing but Qt: the baseline for the demo process's peak
// memory. Like the demo started with QUIDLET_DEMO_CLOSE_AT_START, it shows
// its window and ends after the first paint. (A close queued at start would
// run before the first paint here: the window would never be drawn, and the
// painting's memory would be missing from the baseline.)

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {

// Queues the window's close once it has been painted.
class CloseAfterFirstPaint : public QObject {
public:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() == QEvent::Paint) {
      Watched->removeEventFilter(this);
      QTimer::singleShot(0, Watched, [Watched] { static_cast<QWidget*>(Watched)->close(); });
    }
    return false;
  }
};

} // namespace

int main(int argc, char** argv)
{
  QApplication App(argc, argv);
  static const char* const Captions[] = {"Standard style calculator", "Flat style calculator",
                                         "Bitmap style calculator", "Bitmap style calculator",
                                         "Custom functions"};
  static const int Tops[] = {24, 80, 136, 192, 240};
  QWidget Window(nullptr, Qt::Dialog);
  Window.setWindowTitle("Quidlet ");
  QFont Font("MS Sans Serif");
  Font.setPixelSize(11);
  Window.setFont(Font);
  Window.resize(292, 287);
  Window.move(204, 253);
  for (int I = 0; I < 5; ++I) {
    auto* Label = new QLabel(Captions[I], &Window);
    Label->setGeometry(16, Tops[I], 120, 13);
    auto* Edit = new QLineEdit("0", &Window);
    Edit->setAlignment(Qt::AlignRight);
    Edit->setGeometry(152, Tops[I], 121, 21);
    auto* Drop = new QToolButton(Edit);
    Drop->setGeometry(121 - 19, 2, 17, 17);
    Drop->setFocusPolicy(Qt::NoFocus);
  }
  CloseAfterFirstPaint Closer;
  if (qEnvironmentVariableIsSet("QUIDLET_DEMO_CLOSE_AT_START")) Window.installEventFilter(&Closer);
  Window.show();
  return App.exec();
}
