/*
 * Defines an empty struct and passes the sqlite3 header to every includer.
 */
#pragma once
#include <vector>
#include <sqlite3.h>
struct Base {};
