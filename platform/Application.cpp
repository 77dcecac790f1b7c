#include "Application.h"
#include "ProgramInfo.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QTimer>
#include <cmath>
#include <exception>
#include <new>

#include "Accessibility.h"
#include "EndSignals.h"
#include "ErrorReport.h"
#include "RuntimeError.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(kProgramName);
  setDesktopFileName(QStringLiteral("io.github.mfnoctil.mf_noctil"));
  setQuitOnLastWindowClosed(false);
  installNativeEventFilter(&minimisedModalReturn_);
  InstallFontSubstitutions();
  InstallAccessibility();
  InstallEndSignals();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const RuntimeError& error) {
    ReportFatalError(error);
  } catch (const std::bad_alloc&) {
    ReportFatalError(RuntimeError(RuntimeError::kOutOfMemory));
  } catch (const std::exception& error) {
    ReportFatalError(RuntimeError(RuntimeError::kInternal, QString::fromLocal8Bit(error.what())));
  } catch (...) {
    // Nothing of the program throws anything else; a library might.
    ReportFatalError(RuntimeError(RuntimeError::kInternal));
  }
}

int Application::Run(std::function<void()> start) {
  QTimer::singleShot(0, this, std::move(start));
  return exec();
}

void InstallFontSubstitutions() {
  QFont::insertSubstitution(kGothicFont, QStringLiteral("IPAGothic"));
  QFont::insertSubstitution(kPGothicFont, QStringLiteral("IPAPGothic"));
}

namespace {

// The family a design's font is drawn in: its own when a font of that name is installed,
// else the face it is mapped to. Asked for by a name no font has, Qt would look for it
// afresh for every script a text brings (kana, kanji, Latin, ...) through fontconfig's
// sorted list of every installed font, twice, before it takes the mapped face: a few
// milliseconds each time the speaker label first shows a new kind of character.
QString DrawnFamily(const QString& family) {
  // Asked for on the user-interface thread only, once for each design name.
  static QHash<QString, QString> drawn;
  const auto found = drawn.constFind(family);
  if (found != drawn.constEnd()) return found.value();
  const QString mapped = QFont::substitute(family);
  const bool installed = mapped == family || QFontDatabase::hasFamily(family);
  return drawn.insert(family, installed ? family : mapped).value();
}

}  // namespace

QFont DesignFont(const QString& family, double points, bool bold) {
  QFont font(DrawnFamily(family));
  // Points at 96 dpi, rounded as the window designer rounds them: 14.25 pt is 19 px.
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
  font.setBold(bold);
  return font;
}
