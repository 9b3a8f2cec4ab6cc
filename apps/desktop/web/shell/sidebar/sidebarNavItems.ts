import { ArchiveIcon, HouseIcon, PresentationIcon, type LucideIcon } from 'lucide-react'

export interface SidebarNavItem {
  labelKey: 'nav.home' | 'nav.archive' | 'podium.navLabel'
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

// Instructors also reach the podium page, whether or not they have a shared folder to record into.
export const instructorNavItems: readonly SidebarNavItem[] = [
  ...sidebarNavItems,
  { labelKey: 'podium.navLabel', icon: PresentationIcon, path: '/instructorpodium' },
]
