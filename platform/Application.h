#pragma once

#include <QApplication>
#include <QString>
#include <functional>

#include "MinimisedModal.h"

// The program's application object: it maps the windows' font names to the installed
// Japanese fonts, brings back a modal window that the window manager minimised, and is
// the one place where a run-time error that nothing handled ends the program through the
// error box.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  // Every error ends here: a RuntimeError as it is, running out of memory as error 7,
  // anything else thrown as an internal error (51) with its text.
  bool notify(QObject* receiver, QEvent* event) override;

  // Runs start inside the event loop, so that an error it raises reaches the error box.
  int Run(std::function<void()> start);

 private:
  MinimisedModalReturn minimisedModalReturn_;
};

// The windows' design names two fonts: a fixed-pitch and a proportional Gothic.
inline const QString kGothicFont = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothicFont = QStringLiteral("ＭＳ Ｐゴシック");

// The design's fonts to the metric-compatible IPA fonts.
void InstallFontSubstitutions();

// A font of the windows' design: family, size in points at 96 dots per inch (12 points
// are 16 pixels, whatever the display's own dpi), weight.
class QFont;
QFont DesignFont(const QString& family, double points, bool bold = false);
