/** Extra attributes a caller spreads onto a dialog's panel or buttons (mostly `data-tour` markers). */
export type DialogAttributes = { [name: `data-${string}`]: string | undefined } & {
  id?: string
  'aria-label'?: string
}
