/** Keyboard focus ring for custom interactive elements (plain buttons, rows, chips). */
export const focusRingClass =
  'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-1'

/** Native check boxes in lists; drawn by the stylesheet. */
export const checkboxClass = 'app-checkbox'
