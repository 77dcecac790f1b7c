#pragma once

// Flags of sndPlaySoundA.
constexpr unsigned SND_SYNC = 0x0000;   // play to the end before returning
constexpr unsigned SND_ASYNC = 0x0001;  // return at once while the sound plays

// Plays the WAV file at path, given in the file system's encoding of names
// (QFile::encodeName), so that the program folder may hold characters that code page 932
// lacks. A new sound cuts off one still playing; a file that is missing or no WAV plays
// the default sound instead. With no audio device the sound is silent, but a waiting
// call still holds for its length.
// Answers true when the file itself was played.
bool sndPlaySoundA(const char* path, unsigned flags);

// The length in milliseconds of the sound sndPlaySoundA would play for path.
int SoundLengthMs(const char* path);
