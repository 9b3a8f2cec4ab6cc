import type { ComponentProps, MouseEvent } from 'react'
import { openUrl } from '../../core/host'
import { isDesktop } from '../../core/platform'

export type ExternalLinkProps = Omit<ComponentProps<'a'>, 'target' | 'rel'>

// In the desktop host a new-tab anchor would navigate the app's own web view,
// so the address goes to the system's browser instead.
export function ExternalLink({ onClick, href, ...props }: ExternalLinkProps) {
  const handleClick = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event)
    if (!isDesktop || event.defaultPrevented) return
    event.preventDefault()
    if (href) void openUrl(href)
  }
  return (
    <a
      {...props}
      data-slot="external-link"
      href={href}
      target="_blank"
      rel="noopener noreferrer"
      onClick={handleClick}
    />
  )
}
