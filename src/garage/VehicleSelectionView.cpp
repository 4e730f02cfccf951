/*
 * Marks the garage browse-only before switching its objects on, and clears the mark only after
 * switching them off in reverse order, so garage code running during either step sees it set.
 */
#include "garage/VehicleSelectionView.h"

#include "garage/CarSelectionScript.h"
#include "platform/core/GameObject.h"

void VehicleSelectionView::OnEnable() {
    if (CarSelectionScript* g = garage.get()) g->browseOnly = true;
    for (auto* o : {&CarSelectionStuff, &Garage, &carSelectionCanvas})
        if (*o) (*o)->SetActive(true);
}

void VehicleSelectionView::OnDisable() {
    for (auto* o : {&carSelectionCanvas, &Garage, &CarSelectionStuff})
        if (*o) (*o)->SetActive(false);
    if (CarSelectionScript* g = garage.get()) g->browseOnly = false;
}
