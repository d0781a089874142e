// A source of the link check's fixture: only its place matters.
