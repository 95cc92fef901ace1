/*
 * Builds the parts that the group and chatroom lists share: the screen's title, back button and
 * table, and the band between sections.
 */
#include "Controllers/Groups/ListCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/ViewController.h"

platform::TableView* groupsListScreen(platform::ViewController* screen, const QString& title)
{
    screen->setTitle(title);
    screen->navigationItem()->setLeftBarButtonItem(groupsBackButton(screen, [screen] {
        // The controller is looked up at the click, because the screen may not be on a navigation
        // stack yet while it is being built.
        if (platform::NavigationController* nav = screen->navigationController())
            nav->popViewController(true);
    }));
    const platform::MainScreen& main = platform::MainScreen::main();
    // The screen gets its size before the table is added, and both use the same height: 667 gives
    // 603.
    screen->resize(main.width(), main.height() - 64);
    auto* table = new platform::TableView(platform::TableView::Style::Plain, screen);
    table->setGeometry(0, 0, main.width(), main.height() - 64);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::kWhite);
    return table;
}

QWidget* groupsSectionBand(int section)
{
    if (section == 0)
        return nullptr;
    // Created without a parent, so whoever receives the band has to take it over.
    auto* header = new QWidget;
    fillBackground(header, GroupsStyle::kLightGrey88);
    return header;
}
