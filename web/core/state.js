// Page-wide state shared by every screen (Parts 3.2, 3.4). Declared with `var` so that
// they are properties of the page's global object as well.

/** The data document in memory (Part 3.1); null until boot has loaded it. @type {any} */
var S = null;
