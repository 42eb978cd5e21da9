// Taking a path text apart. Slash and backslash are both separators; the file system is never
// touched and the argument is never changed.
#pragma once

// The path without its trailing separators, in a new block from malloc (release with free).
// Never null except when the allocation fails.
char* StripTrailingSeparators(const char* path);

// The text after the last dot before the trailing run of separators and dots; without such a
// dot, the text before that run, less one leading separator. A new array (release with
// delete[]) of at least one character, or null for an empty path, a path made only of
// separators and dots, or a failed allocation.
char* FileExtension(const char* path);

// The last component: the text between the last separator and the trailing separators.
// A new array (release with delete[]) of at least one character, or null for an empty path,
// a path made only of separators, or a failed allocation.
char* BaseName(const char* path);
