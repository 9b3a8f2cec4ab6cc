import { Outlet } from '@tanstack/react-router'
import { MagicLinkConfirmDialog, useDeepLinkHandler } from '../../deepLinks'

export function RootLayout() {
  useDeepLinkHandler()
  return (
    <>
      <Outlet />
      <MagicLinkConfirmDialog />
    </>
  )
}
