#pragma once

#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/TableView.h"

// The row of the group and chatroom lists: a picture of the app's own and a name, reused by identifier.
inline BaseTableViewCell* groupsListCell(
    platform::TableView* table, const QString& identifier, const QString& image, const QString& text)
{
    auto* cell = table->dequeue<BaseTableViewCell>(identifier);
    if (!cell)
        cell = new BaseTableViewCell(platform::TableViewCell::Style::Default, identifier);
    cell->imageView()->setPixmap(platform::imageNamed(image));
    cell->textLabel()->setText(text);
    return cell;
}

namespace platform {
class ViewController;
}

// A list screen of the group and chatroom chain: titled, with the back button, and a white table
// without separators filling the screen below the bar. The table's footer is the caller's.
platform::TableView* groupsListScreen(platform::ViewController* screen, const QString& title);
// The grey band over a list's second section; none over the first.
QWidget* groupsSectionBand(int section);
