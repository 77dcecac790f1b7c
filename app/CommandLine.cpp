/*
 * Parses argv by hand, since the application object does not exist yet, and turns it into a
 * CommandLine. A line in error, --help or --version is answered at once and leaves its status in
 * exitStatus; otherwise that stays empty and the run goes on to its windows.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "ProgramInfo.h"

namespace {

struct Options {
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          QStringLiteral("Show this help and exit.")};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             QStringLiteral("Show the program's version and exit.")};
  QCommandLineOption fullScreen{
      {QStringLiteral("f"), QStringLiteral("fullscreen")},
      QStringLiteral("Show the game window fullscreen; F11 switches between the two.")};
};

void Describe(QCommandLineParser& parser, const Options& options) {
  parser.setApplicationDescription(
      kProgramTitle +
      QStringLiteral(": a visual novel in six chapters, played from its title screen."));
  parser.addOption(options.help);
  parser.addOption(options.version);
  parser.addOption(options.fullScreen);
}

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// The usage names the program as its users type it, not by the path the launcher took.
QString UsageOf(const QCommandLineParser& parser) {
  // helpText() takes the name from the application object's arguments, so one is made here just
  // for the call. It must be gone before the real one is made, as Qt allows one at a time, and
  // argc and argv must outlive it.
  int argc = 1;
  QByteArray name = kProgramName.toLocal8Bit();
  char* argv[] = {name.data(), nullptr};
  QCoreApplication named(argc, argv);
  return parser.helpText();
}

int Answer(FILE* stream, const QString& text, int status) {
  // The temporary stream flushes as it is destroyed, at the end of this statement.
  QTextStream(stream) << text;
  return status;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  QCommandLineParser parser;
  const Options options;
  Describe(parser, options);
  CommandLine result;
  // Errors are tested before the answers: "--help extra" gives the usage on standard error and
  // status 2, while "--help --version" shows only the help.
  if (!parser.parse(ArgumentsOf(argc, argv))) {
    const QString error = kProgramName + QStringLiteral(": ") + parser.errorText() + u'\n';
    result.exitStatus = Answer(stderr, error + UsageOf(parser), kUsageExitCode);
  } else if (!parser.positionalArguments().isEmpty()) {
    const QString error = kProgramName + QStringLiteral(": unexpected argument '") +
                          parser.positionalArguments().first() + QStringLiteral("'.\n");
    result.exitStatus = Answer(stderr, error + UsageOf(parser), kUsageExitCode);
  } else if (parser.isSet(options.help)) {
    result.exitStatus = Answer(stdout, UsageOf(parser), 0);
  } else if (parser.isSet(options.version)) {
    result.exitStatus = Answer(stdout, kProgramName + u' ' + AppVersionText() + u'\n', 0);
  }
  result.options.fullScreen = parser.isSet(options.fullScreen);
  return result;
}
