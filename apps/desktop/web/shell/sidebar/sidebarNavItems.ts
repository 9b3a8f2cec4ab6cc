import { ArchiveIcon, HouseIcon, type LucideIcon } from 'lucide-react'

export interface SidebarNavItem {
  labelKey: 'nav.home' | 'nav.archive'
  icon: LucideIcon
  path: string
  tour?: string
}

export const sidebarNavItems: readonly SidebarNavItem[] = [
  { labelKey: 'nav.home', icon: HouseIcon, path: '/dashboard', tour: 'sidebar-home' },
  { labelKey: 'nav.archive', icon: ArchiveIcon, path: '/archive', tour: 'sidebar-archive' },
]

export const noteTakerNavItems: readonly SidebarNavItem[] = [
  { labelKey: 'nav.home', icon: HouseIcon, path: '/notetaker-dashboard' },
]
