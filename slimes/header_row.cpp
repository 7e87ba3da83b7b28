/*
 * Sets the header's title, or logs an error when no text is attached.
 */
#include "slimes/header_row.h"

namespace squish {

void HeaderRow::setTitleText(const std::string& title) {
    if (!headerTitle) {
        Log::Error("Header row " + gameObject().name + " has no title text");
        return;
    }
    headerTitle->text = title;
}

}  // namespace squish
