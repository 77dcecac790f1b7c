/*
 * Settles Qt's platform through the environment, then watches over the making of the application
 * object. ChooseWindowSystem must run first: Qt reads the variable it sets, and so does HoldOrFail
 * to word its error. The guard and the handler share the held messages and the earlier handler
 * through function statics, as a plain function pointer carries no state.
 */
#include "WindowSystem.h"

#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

const char kPlatformVariable[] = "QT_QPA_PLATFORM";
const char kX11Variable[] = "DISPLAY";
const char kWaylandVariable[] = "WAYLAND_DISPLAY";
const QString kWithoutDesktop =
    QStringLiteral("or without one under a virtual X server: xvfb-run mf_noctil");

QString Variable(const char* name) {
  return QString::fromLocal8Bit(qgetenv(name));
}

QString WhyItCannotOpen(const QString& platform) {
  // Matched by prefix, so that a variant such as "wayland-egl" gets its family's message below.
  if (platform.startsWith(QStringLiteral("xcb"))) {
    return QStringLiteral(
               "cannot connect to the X display \"%1\"; start it inside a running "
               "desktop session, %2")
        .arg(Variable(kX11Variable), kWithoutDesktop);
  }
  if (platform.startsWith(QStringLiteral("wayland"))) {
    return QStringLiteral(
               "cannot open the Wayland display \"%1\" (is the compositor running, and "
               "the package qt6-wayland installed?); without QT_QPA_PLATFORM it runs "
               "through XWayland")
        .arg(Variable(kWaylandVariable));
  }
  return QStringLiteral(
             "Qt's platform \"%1\" cannot be started; unset QT_QPA_PLATFORM to run "
             "on the desktop's own display")
      .arg(platform);
}

QStringList& HeldBack() {
  static QStringList messages;
  return messages;
}

QtMessageHandler& Previous() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Formatted now, because only the text is kept and not the context.
  if (type != QtFatalMsg) {
    HeldBack() << qFormatLogMessage(type, context, message);
    return;
  }
  const QString line = QStringLiteral("mf_noctil: ") + WhyItCannotOpen(Variable(kPlatformVariable));
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
  // Returning from a fatal message would let Qt abort. _Exit runs no destructors or exit handlers,
  // hence the flush above; messages held so far are dropped.
  std::_Exit(kNoDisplayExitCode);
}

}  // namespace

std::optional<QString> ChooseWindowSystem() {
  // An empty variable counts as unset here and below.
  if (!Variable(kPlatformVariable).isEmpty()) return std::nullopt;
  if (!Variable(kX11Variable).isEmpty()) {
    qputenv(kPlatformVariable, "xcb");
    return std::nullopt;
  }
  if (!Variable(kWaylandVariable).isEmpty()) {
    qputenv(kPlatformVariable, "wayland");
    return std::nullopt;
  }
  return QStringLiteral(
             "mf_noctil: no display: neither DISPLAY (X11) nor WAYLAND_DISPLAY "
             "(Wayland) is set; start it inside a desktop session, ") +
         kWithoutDesktop;
}

WindowSystemGuard::WindowSystemGuard() {
  // Guards must not nest: an inner one would save HoldOrFail as the previous handler, and the
  // outer would then reinstall it for good.
  Previous() = qInstallMessageHandler(HoldOrFail);
}

WindowSystemGuard::~WindowSystemGuard() {
  qInstallMessageHandler(Previous());
  for (const QString& message : HeldBack()) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
  HeldBack().clear();
}
