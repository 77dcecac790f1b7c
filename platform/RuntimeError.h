#pragma once

#include <QString>
#include <exception>

// The one kind of error the program raises: a number, as the forms runtime numbers its
// run-time errors, and a description for the player. Chapter-script faults also carry
// where in the story they happened.
class RuntimeError : public std::exception {
 public:
  enum Number : int {
    kInvalidCall = 5,        // invalid procedure call or argument
    kOverflow = 6,           // overflow
    kOutOfMemory = 7,        // out of memory
    kSubscript = 9,          // subscript out of range
    kTypeMismatch = 13,      // type mismatch
    kBadFileNumber = 52,     // bad file name or number (a file that is not open)
    kFileNotFound = 53,      // file not found
    kPastEnd = 62,           // input past end of file
    kDiskFull = 61,          // disk full
    kPermissionDenied = 70,  // permission denied
    kPathAccess = 75,        // path/file access error
    kInvalidPicture = 481,   // invalid picture
    kInternal = 51,          // internal error
  };

  RuntimeError(int number, QString detail = {});

  int number() const { return number_; }
  // The standard description of the number, followed by the detail when there is one.
  QString description() const;
  const QString& detail() const { return detail_; }

  // Where in a chapter script the error was raised; empty when it was not.
  void setScriptPlace(const QString& file, int line, const QString& text);
  const QString& scriptFile() const { return scriptFile_; }
  int scriptLine() const { return scriptLine_; }
  const QString& scriptText() const { return scriptText_; }
  bool hasScriptPlace() const { return scriptLine_ > 0; }

  // The whole text of the error box.
  QString message() const;
  const char* what() const noexcept override;

  static QString StandardDescription(int number);

 private:
  int number_;
  QString detail_;
  QString scriptFile_;
  int scriptLine_ = 0;
  QString scriptText_;
  mutable QByteArray what_;
};
