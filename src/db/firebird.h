#pragma once

#include "db/database.h"

#include <firebird/Interface.h>

// The Firebird client's own objects, for the parts of this layer that talk
// to it beyond the connection (the services of backup.cpp). Windows never
// include this.

namespace db::firebird {

// The client library's master interface (the embedded engine prepared).
Firebird::IMaster *master();

// The client's error as the program reports it.
Error error(const Firebird::FbException &e);

// A status that throws FbException and frees itself.
class Status : public Firebird::ThrowStatusWrapper
{
public:
    Status() : ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
};

} // namespace db::firebird
