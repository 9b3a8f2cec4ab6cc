import type { ComponentProps } from 'react'

/** The product's mark; takes the current text colour and is sized by the caller. */
export function AppLogo(props: ComponentProps<'svg'>) {
  return (
    <svg viewBox="0 0 56 56" aria-hidden="true" focusable="false" {...props}>
      <path
        fill="currentColor"
        d="M28 4C14.745 4 4 14.745 4 28s10.745 24 24 24c5.52 0 10.6-1.864 14.654-4.996L34.9 39.25A13 13 0 1 1 41 28h11C52 14.745 41.255 4 28 4Z"
      />
      <path fill="currentColor" d="M41.5 33.5 52 44l-5 5-10.5-10.5c2.1-1.3 3.8-3 5-5Z" />
    </svg>
  )
}
