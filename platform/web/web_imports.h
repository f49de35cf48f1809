// The functions the page's script gives the module (the "env" imports). Three of them hand control
// back to the browser: the module is compiled with binaryen's Asyncify, which unwinds the call
// stack to the page at those calls and rewinds it when the page resumes the program.
#pragma once

#include <cstdint>

constexpr int32_t kUnwindEnd = 0;
constexpr int32_t kUnwindRestart = 1;

#define QUORVEL_IMPORT(name) __attribute__((import_module("env"), import_name(#name)))

extern "C" {

// Hands control to the browser until its next display frame. Asynchronous.
QUORVEL_IMPORT(quorvel_yield) void quorvel_yield();
// Hands control to the browser until input arrives or `milliseconds` have passed. Asynchronous.
QUORVEL_IMPORT(quorvel_wait) void quorvel_wait(double milliseconds);
// Unwinds the whole call stack and never rewinds it. Asynchronous. For kUnwindEnd the page
// discards the instance; for kUnwindRestart it calls quorvel_resume_restart.
QUORVEL_IMPORT(quorvel_unwind) void quorvel_unwind(int32_t reason);

// A monotonic clock in milliseconds, and the local time of day in seconds since midnight.
QUORVEL_IMPORT(quorvel_now) double quorvel_now();
QUORVEL_IMPORT(quorvel_time_of_day) double quorvel_time_of_day();

// Puts `count` rectangles of an RGBA image of width x height pixels on the canvas; `rects` holds
// four words for each: x, y, width, height.
QUORVEL_IMPORT(quorvel_present)
void quorvel_present(const uint8_t* rgba, int32_t width, int32_t height, const int32_t* rects,
                     int32_t count);
// The pointer over the saver is shown (1) or hidden (0).
QUORVEL_IMPORT(quorvel_cursor) void quorvel_cursor(int32_t visible);

// localStorage: the text of a key, copied into dst when it fits; its length in bytes, or -1 when
// the key is missing.
QUORVEL_IMPORT(quorvel_store_read)
int32_t quorvel_store_read(const char* key, int32_t key_length, char* dst, int32_t capacity);
// Stores count keys as one unit; entries holds four words per key: the key's address and length,
// the text's address and length. 1 when all are stored; 0 when the browser refused, and then
// every key holds what it held before.
QUORVEL_IMPORT(quorvel_store_write_all)
int32_t quorvel_store_write_all(const int32_t* entries, int32_t count);
// Shows a message inside the options panel, titled; an empty text takes it away.
QUORVEL_IMPORT(quorvel_options_message)
void quorvel_options_message(const char* title, int32_t title_length, const char* text,
                             int32_t text_length);

// The options panel and the about box: show or refresh with a JSON description, or hide.
QUORVEL_IMPORT(quorvel_options_show) void quorvel_options_show(const char* json, int32_t length);
QUORVEL_IMPORT(quorvel_about_show)
void quorvel_about_show(const char* json, int32_t length, const uint8_t* rgba, int32_t width,
                        int32_t height);
QUORVEL_IMPORT(quorvel_dialog_hide) void quorvel_dialog_hide(int32_t which);
}

#undef QUORVEL_IMPORT
