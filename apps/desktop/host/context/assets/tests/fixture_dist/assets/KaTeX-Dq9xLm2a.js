export function render(el) { el.textContent = "x² + y² = r²"; }
