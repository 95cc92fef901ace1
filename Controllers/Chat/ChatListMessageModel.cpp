/*
 * Creates the shared rows of the chat tab and announces changes to their name and picture.
 */
#include "Controllers/Chat/ChatListMessageModel.h"

#include <QThread>

ChatListMessageModelPtr ChatListMessageModel::make()
{
    return ChatListMessageModelPtr(new ChatListMessageModel, [](ChatListMessageModel* row) {
        // Whichever thread drops the last pointer runs this; deleteLater hands the deletion to the
        // row's own event loop.
        if (row->thread() == QThread::currentThread())
            delete row;
        else
            row->deleteLater();
    });
}

void ChatListMessageModel::setImageURL(const QString& url)
{
    if (url == m_imageURL)
        return;
    m_imageURL = url;
    emit imageURLChanged(url);
}

void ChatListMessageModel::setName(const QString& name)
{
    // Setting the same name again emits nothing, which spares the cells a needless layout.
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(name);
}
