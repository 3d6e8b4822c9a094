/*
 * Lets a temporary TreeBuilder fill a local tree from the markup, then returns that tree.
 */
#include "html/parser.hpp"

#include "html/tree_builder.hpp"

namespace velmor::html {

Tree parse_fragment(std::string_view html) {
  Tree tree;
  TreeBuilder{html, tree}.build();
  return tree;
}

}  // namespace velmor::html
