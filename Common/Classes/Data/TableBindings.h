// Binds every game table name to a new object of its table class (called by DataManager::InitializeData).
#pragma once

class DataManager;

void BindGameTables(DataManager& manager);
