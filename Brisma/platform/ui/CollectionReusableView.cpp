/*
 * Creates the reusable view as a plain widget under its parent.
 */
#include "platform/ui/CollectionReusableView.h"

CollectionReusableView::CollectionReusableView(QWidget *parent)
    : QWidget(parent)
{
}
