#pragma once

// The gateway library's entry points as the card engine calls them. Texts
// are 8-bit; a returned text stays valid until the next call of the same
// entry point.
extern "C" {
typedef int (*EgGetVersionFunction)();
typedef const char *(*EgGetVersionDescriptionFunction)();
typedef int (*EgGetLastErrorFunction)(int handle);
typedef const char *(*EgGetErrorDescriptionFunction)(int error);
typedef int (*EgInitInstanceFunction)(const char *configPath);
typedef int (*EgReleaseInstanceFunction)(int handle);
typedef const char *(*EgAuthRequestFunction)(int handle, int mode, const char *request);
typedef const char *(*EgGetAuthReceiptFunction)(int handle);
}
