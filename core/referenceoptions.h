#pragma once

#include <QString>

// The option catalogue compiled into the program (sent to the back office on
// request). The name opens like a file name once the resource is registered,
// which this call makes sure of.
QString referenceOptionsResource();
