#pragma once

#include <QByteArray>
#include <QString>

// A text file opened for sequential reading, as the forms runtime's file number 1:
// lines in code page 932, each ended by CR LF, LF or CR.
class TextFile {
 public:
  // Opens path for reading; a file that is missing or cannot be read, or that is no
  // regular file of a script's size (see ReadDataFile), is error 53.
  // An open file is closed first.
  void Open(const QString& path);
  bool IsOpen() const { return open_; }
  // True when no line is left to read. Asking a file that is not open is error 52, not
  // an end: a caller that took it for the end of a chapter would store progress.
  bool AtEnd() const;
  // The next line without its line end. Reading past the end is error 62, reading a
  // file that is not open error 52.
  QString ReadLine();
  // The number of the line ReadLine returned last, from 1.
  int LineNumber() const { return lineNumber_; }
  const QString& Path() const { return path_; }
  // Harmless when the file is not open.
  void Close();

 private:
  QByteArray bytes_;
  qsizetype position_ = 0;
  int lineNumber_ = 0;
  bool open_ = false;
  QString path_;
};
