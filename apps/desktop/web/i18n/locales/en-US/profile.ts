export const profile = {
  title: 'Profile',
  account: 'Account',
  email: 'Email',
  firstName: 'First name',
  lastName: 'Last name',
  location: 'Location',
  memberSince: 'Member since',
}
