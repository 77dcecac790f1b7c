/*
 * Installs the program-wide services once, while the application object is built, and turns
 * exceptions that escape event delivery into the fatal error box. Run queues its function and then
 * enters the event loop, so the function passes through notify like other events. DesignFont asks
 * for fonts by their design names, which the substitutions installed at construction resolve.
 */
#include "Application.h"
#include "ProgramInfo.h"

#include <QFont>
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
  // Closing the last window does not leave the event loop.
  setQuitOnLastWindowClosed(false);
  installNativeEventFilter(&minimisedModalReturn_);
  InstallFontSubstitutions();
  InstallAccessibility();
  InstallEndSignals();
}

// ReportFatalError never returns, so the handlers yield no value.
bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const RuntimeError& error) {
    ReportFatalError(error);
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so it has to be caught before the general handler.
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

QFont DesignFont(const QString& family, double points, bool bold) {
  QFont font(family);
  // Points at 96 dpi, rounded as the window designer rounds them: 14.25 pt is 19 px.
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
  font.setBold(bold);
  return font;
}
