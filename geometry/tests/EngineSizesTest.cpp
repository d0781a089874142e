// Element sets across sizes.
