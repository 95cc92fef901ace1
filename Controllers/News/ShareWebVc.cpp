/*
 * Adds a share button to the web page's navigation bar once the base class has loaded.
 */
#include "Controllers/News/ShareWebVc.h"

#include "Controllers/Utils/Widgets/ShareButton.h"
#include "Platform/ui/NavigationItem.h"

ShareWebVc::ShareWebVc(QWidget* parent)
    : WebViewController(parent)
{
}

void ShareWebVc::viewDidLoad()
{
    WebViewController::viewDidLoad();
    m_shareItem
        = UINavigationControllerRightShareItem::navBarItemWithbackImage(QString::fromLatin1(kShareImage), [this] {
              // The block is looked up at the tap, so it may be set after loading or left empty.
              if (m_shareMyBlock)
                  m_shareMyBlock();
          });
    m_shareItem->setAccessibleName(QStringLiteral("分享"));
    navigationItem()->setRightBarButtonItem(m_shareItem);
}
