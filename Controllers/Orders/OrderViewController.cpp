/*
 * Sets up the orders screen, which so far means its title.
 */
#include "Controllers/Orders/OrderViewController.h"

OrderViewController::OrderViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("订单"));
}
