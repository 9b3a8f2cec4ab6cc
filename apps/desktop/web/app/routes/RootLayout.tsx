import { Outlet } from '@tanstack/react-router'
import { MagicLinkConfirmDialog } from '../deep-links/MagicLinkConfirmDialog'
import { useDeepLinkHandler } from '../deep-links/useDeepLinkHandler'

export function RootLayout() {
  useDeepLinkHandler()
  return (
    <>
      <Outlet />
      <MagicLinkConfirmDialog />
    </>
  )
}
