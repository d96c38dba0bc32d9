// Page-wide state shared by every screen. Declared with `var` so that
// they are properties of the page's global object as well.

/** The data document in memory; null until boot has loaded it. @type {any} */
var S = null;
