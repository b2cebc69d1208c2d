// The paper roll saved for a spreadsheet: a CSV file that a spreadsheet in Turkish settings opens
// with dates, times, texts and numbers in their own columns, and the name the save dialog offers.
// Pure functions; the dialog and the writing are the Windows side's.
//
// The file: UTF-8 with a byte-order mark, CR LF, fields separated by ";", a header line, then one
// line an entry, oldest first:
//   Tarih;Saat;İşlem;Sonuç;Kur
//   19.12.2026;14:03:07;12 + 7 =;19;
//   19.12.2026;14:03:41;100 USD→TL;3412,34;34,1234
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/roll.h"

namespace kalvora {

inline constexpr char kRollCsvHeader[] = "Tarih;Saat;İşlem;Sonuç;Kur";

// A number the roll shows ("-1.234,56") as the spreadsheet reads it: without the thousands
// separators, with its decimal comma and an ASCII minus ("-1234,56"). Any other text (HATA) is
// left as it is.
std::string csvAmount(std::string_view shown);

// One field: quoted, with its quotes doubled, when it holds ";", a quote or a line end. A text
// that a spreadsheet would take for a formula (starting with "=", "+", "@", a tab or a CR) gets a
// leading "'"; the engine writes none, only an edited roll file can hold one.
std::string csvField(std::string_view text);

// The whole file of the entries: the byte-order mark, the header and one line each (date as
// DD.MM.YYYY, time as HH:MM:SS, tape, result and rate, the last empty but on a conversion).
std::string rollCsv(const std::vector<RollEntry>& entries);

// "Kalvora-rulo-YYYY-MM-DD.csv" for the day.
std::string rollCsvName(const RollTime& day);

}  // namespace kalvora
