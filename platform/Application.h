#pragma once

#include <QApplication>
#include <functional>

// The program's application object: it maps the windows' font names to the installed
// Japanese fonts and is the one place where a run-time error that nothing handled ends
// the program through the error box.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Runs start inside the event loop, so that an error it raises reaches the error box.
  int Run(std::function<void()> start);
};

// "ＭＳ ゴシック" and "ＭＳ Ｐゴシック" to the metric-compatible IPA fonts.
void InstallFontSubstitutions();

// A font of the windows' design: family, size in points at 96 dots per inch (12 points
// are 16 pixels, whatever the display's own dpi), weight.
class QFont;
QFont DesignFont(const QString& family, double points, bool bold = false);
