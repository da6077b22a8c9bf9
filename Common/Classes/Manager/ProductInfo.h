// The product list of the payment platforms: (product id, price text) pairs in the order they were built.
#pragma once

#include <string>
#include <utility>
#include <vector>

using ProductInfoList = std::vector<std::pair<std::string, std::string>>;
